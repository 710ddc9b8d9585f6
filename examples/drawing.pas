unit Drawing;

{U
- 1.0 a drawing as a group of shapes
- 1.1 groups nest; taking back the last change
}

interface

uses Objects, Shapes;

const
{S
how many changes a drawing can take back
}
  MaxUndo = 8;

type
{T
a shape of any kind, as the group holds it
}
  PShape = ^TShape;

{O
shapes that are moved and drawn as one
}
{I
a group is itself a shape, so a group can hold groups
}
  TGroup=object(TShape)
{F
how many shapes the group holds
}
    Count: integer;
{F
the shapes of the group, in drawing order
}
    Members: array[1..MaxShapes] of PShape;
{M
adds a shape at the end of the group
> the shape, which the group owns from now on
}
    procedure Insert(S: PShape);
{M
the area of the members together
< the sum of the members' areas, overlaps counted twice
}
    function Area: real; virtual;
{M
moves every member by a distance
> distance to the right
> distance downwards
}
    procedure MoveBy(DX, DY: integer);
  end;

{O
a whole picture: the outermost group, with a title
}
  TDrawing=object(TGroup)
{F
the title shown above the picture
}
    Title: string[40];
{C
makes an empty drawing
> its title
}
    constructor Init(const ATitle: string);
{D
releases every shape of the drawing
}
    destructor Done; virtual;
{M
takes back the last change
< false when there is no change left to take back
}
    function Undo: boolean;
  end;

var
{V
the drawing that new shapes go into
}
  CurrentDrawing : ^TDrawing;

implementation

procedure TGroup.Insert(S: PShape);
begin
  Inc(Count);
  Members[Count] := S;
end;

function TGroup.Area: real;
var
  I: integer;
  Sum: real;
begin
  Sum := 0;
  for I := 1 to Count do
    Sum := Sum + Members[I]^.Area;
  Area := Sum;
end;

procedure TGroup.MoveBy(DX, DY: integer);
var
  I: integer;
begin
  inherited MoveBy(DX, DY);
  for I := 1 to Count do
    Members[I]^.MoveBy(DX, DY);
end;

constructor TDrawing.Init(const ATitle: string);
var
  TopLeft: TPoint;
begin
  TopLeft.X := 0;
  TopLeft.Y := 0;
  inherited Init(TopLeft, DefaultColor);
  Count := 0;
  Title := ATitle;
end;

destructor TDrawing.Done;
var
  I: integer;
begin
  for I := Count downto 1 do
    Dispose(Members[I], Done);
  inherited Done;
end;

function TDrawing.Undo: boolean;
begin
  Undo := Count > 0;
  if Count > 0 then
  begin
    Dispose(Members[Count], Done);
    Dec(Count);
  end;
end;

begin
  CurrentDrawing := nil;
end.

unit Shapes;

{U
- 1.0 points, circles and the shape base object
- 1.1 rectangles, moving shapes about
- 1.2 areas are computed in real arithmetic
}

{$R-,S-}

interface

uses Objects, Strings, Crt;

const
{S
largest number of shapes one drawing holds
}
  MaxShapes = 100;

{S
the value of pi used in every area computation
}
  ShapePi : real = 3.14159265;

type
{T
a colour as an index into the 16-colour palette
}
  TColor = 0..15;

{T
a point on the screen
> horizontal position in pixels, from the left
> vertical position in pixels, from the top
}
  TPoint = record
    X: integer;
    Y: integer;
  end;

{T
the rectangle that encloses a shape
> upper left corner
> lower right corner
}
  TBounds = record
    TopLeft: TPoint;
    BottomRight: TPoint;
  end;

var
{V
number of shapes made since the program started
}
  ShapeCount : word;

{V the colour that new shapes get when none is given }
  DefaultColor : TColor;

type
{O
the base of every shape: where it stands and how it is drawn
- never used directly, only through its descendants
}
{I
keeps the shapes in the collections of the library
}
  TShape=object(TObject)
{F
where the shape stands, its centre or its first corner
}
    Origin: TPoint;
{F
the colour it is drawn in
}
    Color: TColor;
{C
makes a shape at a point
> the point where the shape stands
> the colour to draw it in
}
    constructor Init(AOrigin: TPoint; AColor: TColor);
{D
takes the shape off the screen and releases it
}
    destructor Done; virtual;
{M
the area that the shape covers
< the area in square pixels
}
    function Area: real; virtual;
{M
moves the shape by a distance
> distance to the right
> distance downwards
- negative distances move left and up
}
    procedure MoveBy(DX, DY: integer);
{M
the rectangle that encloses the shape
> receives the enclosing rectangle
}
    procedure GetBounds(var Bounds: TBounds); virtual;
  end;

{O
a circle around its origin
}
  TCircle=object(TShape)
{F
the radius in pixels
}
    Radius: integer;
{C
makes a circle
> its centre
> its colour
> its radius in pixels
}
    constructor Init(ACenter: TPoint; AColor: TColor; ARadius: integer);
{M
the area of the circle
< pi times the square of the radius
}
    function Area: real; virtual;
  end;

{O
an upright rectangle from its origin to a second corner
}
  TRectangle=object(TShape)
{F
the corner opposite the origin
}
    Corner: TPoint;
{M
whether a point lies inside the rectangle
> the point to test
< true when the point lies inside or on the border
}
    function Contains(const P: TPoint): boolean;
  end;

implementation

constructor TShape.Init(AOrigin: TPoint; AColor: TColor);
begin
  inherited Init;
  Origin := AOrigin;
  Color := AColor;
  Inc(ShapeCount);
end;

destructor TShape.Done;
begin
  inherited Done;
end;

function TShape.Area: real;
begin
  Area := 0;
end;

procedure TShape.MoveBy(DX, DY: integer);
begin
  Inc(Origin.X, DX);
  Inc(Origin.Y, DY);
end;

procedure TShape.GetBounds(var Bounds: TBounds);
begin
  Bounds.TopLeft := Origin;
  Bounds.BottomRight := Origin;
end;

constructor TCircle.Init(ACenter: TPoint; AColor: TColor; ARadius: integer);
begin
  inherited Init(ACenter, AColor);
  Radius := ARadius;
end;

function TCircle.Area: real;
begin
  Area := ShapePi * Radius * Radius;
end;

function TRectangle.Contains(const P: TPoint): boolean;
begin
  Contains := (P.X >= Origin.X) and (P.X <= Corner.X) and
              (P.Y >= Origin.Y) and (P.Y <= Corner.Y);
end;

begin
  ShapeCount := 0;
  DefaultColor := 15;
end.

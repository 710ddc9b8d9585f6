unit Polygons;

{U
- 1.0 polygons of up to 16 corners, triangles
- 1.1 the perimeter of a polygon
}

interface

uses Objects, Shapes;

const
{S
most corners that one polygon holds
}
  MaxCorners = 16;

type
{T
the corners of a polygon, in drawing order
> how many of the corners are in use
> the corners, the first of them at the polygon's origin
}
  TCornerList = record
    Count: integer;
    Corners: array[1..MaxCorners] of TPoint;
  end;

{O
a closed figure of straight edges
- its origin is its first corner
}
  TPolygon=object(TShape)
{F
the corners, the origin among them
}
    Corners: TCornerList;
{C
makes a polygon from its corners
> the corners in drawing order
> the colour to draw it in
}
    constructor Init(const ACorners: TCornerList; AColor: TColor);
{M
the area that the edges enclose
< the area in square pixels, by the shoelace formula
}
    function Area: real; virtual;
{M
the length of the border
< the sum of the lengths of the edges, in pixels
}
    function Perimeter: real;
{M
the rectangle that encloses every corner
> receives the enclosing rectangle
}
    procedure GetBounds(var Bounds: TBounds); virtual;
  end;

{O
a polygon of exactly three corners
}
  TTriangle=object(TPolygon)
{C
makes a triangle from its corners
> the first corner, which becomes the origin
> the second corner
> the third corner
> the colour to draw it in
}
    constructor Init(A, B, C: TPoint; AColor: TColor);
{M
whether two of the edges meet at a right angle
< true when one angle is 90 degrees
}
    function IsRight: boolean;
  end;

implementation

constructor TPolygon.Init(const ACorners: TCornerList; AColor: TColor);
begin
  inherited Init(ACorners.Corners[1], AColor);
  Corners := ACorners;
end;

function TPolygon.Area: real;
var
  I, J: integer;
  Sum: real;
begin
  Sum := 0;
  for I := 1 to Corners.Count do
  begin
    J := I mod Corners.Count + 1;
    Sum := Sum + Corners.Corners[I].X * Corners.Corners[J].Y -
                 Corners.Corners[J].X * Corners.Corners[I].Y;
  end;
  Area := Abs(Sum) / 2;
end;

function TPolygon.Perimeter: real;
var
  I: integer;
  Sum: real;
  Previous: TPoint;
begin
  Sum := 0;
  Previous := Corners.Corners[Corners.Count];
  for I := 1 to Corners.Count do
  begin
    Sum := Sum + Sqrt(Sqr(Corners.Corners[I].X - Previous.X) +
                      Sqr(Corners.Corners[I].Y - Previous.Y));
    Previous := Corners.Corners[I];
  end;
  Perimeter := Sum;
end;

procedure TPolygon.GetBounds(var Bounds: TBounds);
var
  I: integer;
begin
  Bounds.TopLeft := Corners.Corners[1];
  Bounds.BottomRight := Corners.Corners[1];
  for I := 2 to Corners.Count do
    with Corners.Corners[I] do
    begin
      if X < Bounds.TopLeft.X then Bounds.TopLeft.X := X;
      if Y < Bounds.TopLeft.Y then Bounds.TopLeft.Y := Y;
      if X > Bounds.BottomRight.X then Bounds.BottomRight.X := X;
      if Y > Bounds.BottomRight.Y then Bounds.BottomRight.Y := Y;
    end;
end;

constructor TTriangle.Init(A, B, C: TPoint; AColor: TColor);
var
  L: TCornerList;
begin
  L.Count := 3;
  L.Corners[1] := A;
  L.Corners[2] := B;
  L.Corners[3] := C;
  inherited Init(L, AColor);
end;

function TTriangle.IsRight: boolean;
var
  I, J, K: integer;
begin
  IsRight := False;
  for I := 1 to 3 do
  begin
    J := I mod 3 + 1;
    K := J mod 3 + 1;
    with Corners do
      if (Corners[J].X - Corners[I].X) * (Corners[K].X - Corners[I].X) +
         (Corners[J].Y - Corners[I].Y) * (Corners[K].Y - Corners[I].Y) = 0 then
        IsRight := True;
  end;
end;

end.

unit Labels;

{U
- 1.0 framed texts and arrows that point at shapes
}

interface

uses Objects, Shapes, Polygons;

type
{O
a text written inside a rectangular frame
}
  TLabel=object(TRectangle)
{F
the text of the label
}
    Caption: string[80];
{M
changes the text; the frame grows to fit it
> the new text
}
    procedure SetCaption(const S: string);
  end;

{O
a triangular arrow head that points at a shape
- draw it after its target, so that it stays on top
}
  TArrow=object(TTriangle)
{F
the shape that the arrow points at, or nil
}
    Target: ^TShape;
{M
turns the arrow towards its target
}
    procedure Aim;
  end;

implementation

procedure TLabel.SetCaption(const S: string);
begin
  Caption := S;
  Corner.X := Origin.X + 8 * Length(S);
  Corner.Y := Origin.Y + 16;
end;

procedure TArrow.Aim;
begin
  if Target <> nil then
    MoveBy(Target^.Origin.X - Origin.X, Target^.Origin.Y - Origin.Y);
end;

end.

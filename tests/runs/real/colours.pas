unit Colours;
interface
{$IFDEF VER70}
uses Crt;
{$ENDIF}
const
{S
the colour of the desktop
}
DESKTOP = 1;
{Only for colour screens}
procedure SetColours;
implementation
procedure SetColours; begin end;
end.

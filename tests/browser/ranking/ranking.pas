unit Ranking;

interface

const
{S the equal constant }
  Kas = 1;
{S a constant that starts with the text }
  KasMax = 9;
{S a constant that contains it }
  MaxKas = 8;
  Kasa = 2;

type
{T a pointer whose name after its P starts with the text }
  PKasen = ^integer;
{T a type whose T is followed by a small letter: it only contains the text }
  Tkassel = integer;
{T a type whose name after its T does not start with the text }
  TXkas = integer;

var
{V a variable that starts with the text }
  KasLimit: integer;

type
{O an object type whose members come after it }
  ABox=object
{F a member that starts with the text }
    KasenpoValue5: integer;
{M a member equal to the text by its own name }
    procedure Kas;
{M a member that contains the text }
    procedure HasKasten;
  end;

{O an object type whose name after its T starts with the text }
  TKasenxe0=object
{C a member whose owner's name after its T starts with the text }
    constructor Init;
  end;

{$I shelf.inc}

implementation

procedure ABox.Kas;
begin
end;

procedure ABox.HasKasten;
begin
end;

constructor TKasenxe0.Init;
begin
end;

end.

unit Second;

interface

type
  TShared = Byte;
  Integer = SmallInt;

var
  Counter: Integer;

implementation

end.

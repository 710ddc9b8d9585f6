unit Second;

interface

type
  TShared = LongWord;

implementation

end.

unit Third;

interface

type
  TShared = Word;

implementation

end.

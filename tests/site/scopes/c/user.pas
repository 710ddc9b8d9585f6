unit User;

interface

uses Second;

type
  TMine = TShared;

implementation

end.

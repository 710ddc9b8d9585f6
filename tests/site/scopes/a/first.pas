unit First;

interface

uses Second, Third;

type
  // Third is used last: its TShared is the one meant.
  TValue = TShared;
  // Integer of Second, before System's.
  TCount = Integer;
  TOwn = TObject;

const
  Size = SizeOf(Counter) + MaxInt;

function Biggest(A, B: TCount): TOwn;

implementation

end.

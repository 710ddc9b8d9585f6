unit System;

interface

type
  Integer = LongInt;
  TPair = record
    A, B: Integer;
    class operator + (const X, Y: TPair): TPair;
  end;
  TObject = class
  public
    constructor Create;
  end;

const
  MaxInt = 32767;

function Max(A, B: Integer): Integer;
function Max(A, B: Int64): Int64;
operator + (const X: TPair; Y: Integer): TPair;
operator + (const X: Integer; Y: TPair): TPair;

implementation

end.

unit A;

interface

type
{O
the first of a cycle
}
  TA=object(TB)
  end;

implementation

end.

unit B;

interface

type
{O
the second of the cycle, naming its ancestor in lower case
}
  TB=object(ta)
  end;

implementation

end.

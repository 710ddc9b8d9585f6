unit C;

interface

type
{O
under the first TA of the project
}
  TC=object(TA)
  end;

{O
a second TA without ancestor
}
  TA=object
  end;

implementation

end.

unit X;

interface

implementation

end.

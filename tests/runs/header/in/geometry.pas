{ Geometry helpers }
  UNIT  Geometry ;

INTERFACE

USES Dos, Crt,
	Strings, Objects
   , Graph;
implementation
uses Printer;
end.

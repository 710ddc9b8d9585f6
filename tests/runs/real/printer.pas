unit Printer;
{ Printer output for the report generator.
  Written for Turbo Pascal 6, moved to 7 in 1994. }
{Copyright (c) 1994 by the report group.
 All rights reserved.}
interface
uses dos;

{u
- 2.0 first version for the laser printer
}

(* {Note: no tag in here} *)
{Version of the printer interface}
const PRINTERVERSION = 2;

{s
the longest line the printer takes; longer lines are cut at the margin the longest line the printer takes; longer lines are cut at the margin the longest line the printer takes; longer lines are cut at the margin the longest line the printer takes; longer lines are cut at the margin the longest line the printer takes; longer lines are cut at the margin 
}
MAXCOLUMNS = 132;
PITCHES: array[1..40] of byte = (10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49);

{Types of paper, see the manual}
type TPaper = (A4, Letter, Legal);

{ The declarations below are for the printer driver; see the Implementation
  part for how they are asked for. }

{v
the paper in the tray
}
PAPER: TPaper;

{O
the printer itself
}
TPrinter=object
{M
prints one line
> the text
}
procedure Print(const S: string);
end;

implementation

procedure TPrinter.Print(const S: string); begin end;

end.

{$I+,R-,S-}
{$IFDEF DPMI}
{$DEFINE PROTECTED}
{$ENDIF}
(* ************************************************************
   Screen unit for the text-mode windows of the editor
   ************************************************************ *)
unit Screen;

interface

uses
	Dos,
	Crt;

{U
- 1.0 first release for the editor
- 1.1 windows with a shadow
- 1.2 colours for mono screens, fr M„nner
}

const
	{S
	the number of windows open at once
	}
	MAXWINDOWS = 8;
	{S
	frame characters: Í º É » È ¼
	}
	FRAME: string[6] = 'ÍºÉ»È¼';

{ outer comment (* with an inner one *) still outer }
type
	{T a screen colour (0 to 15)
	}
	TColour = 0..15;
	{T
	one window on the screen
	> left column
	> top row
	> width in columns
	}
	TWindow = record
		X: byte;
		Y: byte;
		W: byte;
	end;

var
	{V
	the window that has the cursor
	}
	CURRENT: TWindow;

// the object that draws a window
{O
a window that can draw itself, sch”n framed
}
{I
the base of every screen object
}
TView=object(TObject)
	{F the window's place on the screen
	}
	PLACE: TWindow;
	{C
	makes a window
	> its place
	}
	constructor Init(const P: TWindow);
	{D
	closes the window
	}
	destructor Done; virtual;
	{M
	draws the frame (* ÉÍ» *)
	> colour of the frame
	> colour of the title
	< true when the window was visible
	}
	function Draw(F, T: TColour): boolean;
end;

implementation

constructor TView.Init(const P: TWindow); begin PLACE := P; end;
destructor TView.Done; begin end;
function TView.Draw(F, T: TColour): boolean; begin Draw := true; end;

end.

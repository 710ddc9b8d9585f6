unit Driver;
interface
uses Dos;{$F+}
{Start the driver with InitDriver before any other call}
implementation
begin
end.
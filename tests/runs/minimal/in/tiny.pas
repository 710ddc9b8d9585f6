unit Tiny;
interface
implementation
end.

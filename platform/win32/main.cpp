// The process entry of the programs: WinMain with the module handle, no command line and the
// default show command.
#include "win32.h"

int main() {
    char noCommandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, noCommandLine, SW_SHOWDEFAULT);
}

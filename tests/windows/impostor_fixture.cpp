// A program named like one of the system's tools: marks in its working folder that it ran in the
// tool's place, and exits with a code no tool answers here.
#include <windows.h>

int main()
{
    HANDLE mark = CreateFileW(L"impostor-ran.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(mark);
    return 86;
}

// A program that marks its start in its working folder, then runs for a minute unless ended.
#include <windows.h>

int main()
{
    HANDLE mark = CreateFileW(L"started.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(mark);
    Sleep(60'000);
    return 0;
}

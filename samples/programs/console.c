/* A sample console program: it has nothing to show, and runs until it is ended. */
#include <unistd.h>

int main(void)
{
    for (;;)
        pause();
}

// A program that does nothing and carries an icon resource, for the shell-icon tests.
int main()
{
    return 0;
}

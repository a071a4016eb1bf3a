// The program entry; the engine run is added by the engine's own sources.
int main()
{
    return 0;
}

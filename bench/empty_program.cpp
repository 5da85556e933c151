// The lowest memory baseline: a program that starts and ends, with no C++
// library to load.
int main() { return 0; }

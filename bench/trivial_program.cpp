// The memory baseline: a C++ program that does nothing but print one line.
#include <iostream>

int main() {
  std::cout << "trivial\n";
  return 0;
}

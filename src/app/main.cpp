#include <iostream>

int main() {
    std::cout << "zorvin\n";
    return 0;
}

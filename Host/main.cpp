// The desktop host: plays the device and the Java side and runs the main loop headless.
#include <cstdio>

int main() {
    std::printf("qel host: nothing to run yet\n");
    return 0;
}

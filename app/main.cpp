// The busdefense program: the game and the scene runner.
#include <cstdio>

int main() {
    std::puts("busdefense: no scene is playable yet");
    return 0;
}

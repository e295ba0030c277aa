// The entry point of the layer checks: a program made of every object of one layer
// and the layers below it links only when no object calls a layer above.
int main() { return 0; }

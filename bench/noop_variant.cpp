// A variant program that does nothing: what a start costs when the program
// itself costs nothing. Linked statically, like the launcher.
int main() { return 0; }

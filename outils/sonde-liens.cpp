// A program that does nothing, linked with the same libraries as tessel: ldd
// on it tells, before tessel itself is linked, which libraries tessel loads,
// so that their licences can be embedded in tessel.
int main() { return 0; }

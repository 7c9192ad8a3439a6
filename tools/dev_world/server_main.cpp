// Stub: replaced by the server loop's helper.
int main() { return 1; }

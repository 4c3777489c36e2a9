/* The smallest program the linker makes: it only returns. The version
   resource is what the tests read. */
int start(void) { return 0; }

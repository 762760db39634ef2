/* A header with a mistake in it. */
int header_ok;
int header_bad = undeclared_in_header; /* expect E2050 E2032 */

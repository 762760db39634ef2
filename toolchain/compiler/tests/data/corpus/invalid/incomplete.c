/* What the end of the unit finds: objects never completed and statics never defined.
   These checks run only when the rest of the unit was free of errors. */
struct Incomplete;
struct Incomplete object; /* expect E2108 */
_Complex no_complex_on_this_target; /* expect E2108 */
int completes_to_one_element[];
static void never_defined(void);
void caller(void) { never_defined(); }
static void never_defined(void); /* expect E2113 */

/*!
 * \brief The LED port.
 * The pin the LED is on; \b{bit 0}.
 * \synopsis
 */
#define LED_PIN 0x01

/*!
 * Adds two numbers.
 * \param a the first
 * \param b the second
 * \return the sum; never \i{overflows} for small values.
 * \synopsis
 * \code
 *     int s = add(1, 2);
 *     if (s > 2 && s < 4)
 *         puts("ok");
 * \endcode
 * See \this.
 *
 * \show{counter}
 */
int add(int a, int b);

/*!
 * The number of times \this was bumped.
 * \synopsis
 */
int counter;

/* An ordinary comment, not documented. */
int hidden(void);

/*!
 * A point on the plane.
 * \show{point}
 */
typedef struct point {
    int x;
    int y;
} point_t;

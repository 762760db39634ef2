// A small C++ source with a symbol of every kind the source navigator lists.
typedef unsigned int shape_id;
typedef struct {
    int x, y;
} shape_point;

class Shape {
public:
    Shape();
    virtual ~Shape();
    virtual int area() const;
};

class Square : public Shape {
public:
    int area() const override;
    int side = 1;
};

int shape_count = 0;
static double shape_scale = 1.0;

int Square::area() const
{
    return side * side;
}

Shape *make_shape(shape_id id);
void draw_shape(const Shape &shape, shape_point at);
int main()
{
    return shape_count;
}

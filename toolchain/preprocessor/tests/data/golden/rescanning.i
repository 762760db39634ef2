X A B
[1|2] f g
[3|4] f
15 15
ONE2 12 x1

try { throw 1 } catch (e) {} finally {}
switch (1) { case 1: default: }
with ({}) { x = 1 }
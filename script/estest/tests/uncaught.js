print("before");
throw new Error("stop");
print("after");

#!/usr/bin/python3
# Reads a feed with feedparser and prints one line per entry with a title:
# title TAB link TAB published date as "YYYY-MM-DD hh:mm:ss" in UTC (empty when none).
import sys, time, feedparser

feed = feedparser.parse(sys.argv[1])
for entry in feed.entries:
    title = " ".join(entry.get("title", "").split())
    if not title:
        continue
    parsed = entry.get("published_parsed")
    date = time.strftime("%Y-%m-%d %H:%M:%S", parsed) if parsed else ""
    print("%s\t%s\t%s" % (title, entry.get("link", ""), date))

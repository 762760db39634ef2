// Hunt-McIlroy: hash, set aside common prefix and suffix, group right lines into classes of
// equal hash, chain k-candidates into a longest common subsequence, confirm every matched pair
// by text (hashes collide), then walk the unmatched runs as hunks.
#include "ide/search/DiffEngine.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct LineEntry {
  int serial;
  int hash;
};

struct Candidate {
  int x;
  int y;
  int pred;
};

void addChange(QList<DiffHunk>& out, int a, int b, int c, int d) {
  if (a > b && c > d)
    return;
  DiffHunk h;
  h.leftFirst = a > b ? b : a;
  h.leftLast = b;
  h.rightFirst = c > d ? d : c;
  h.rightLast = d;
  h.kind = a > b ? 0 : (c > d ? 1 : 2);
  out.append(h);
}

}  // namespace

DiffEngine::DiffEngine(std::size_t candidateLimit) : candidateLimit_(candidateLimit) {}

int DiffEngine::lineHash(const QString& text) {
  std::uint32_t sum = 1;  // wraps like the signed 32-bit sum it stands for
  int shift = 0;
  for (QChar ch : text) {
    shift %= 16;
    sum += static_cast<std::uint32_t>(ch.unicode()) << shift;
    shift += 7;
  }
  const std::int32_t ssum = static_cast<std::int32_t>(sum);
  const std::int32_t s = (ssum & 0xFFFF) + (ssum >> 16);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(s >> 16)) +
         static_cast<std::int16_t>(static_cast<std::uint16_t>(s & 0xFFFF));
}

QList<DiffHunk> DiffEngine::compareCharacters(const QString& left, const QString& right) {
  QStringList l, r;
  l.reserve(left.size());
  r.reserve(right.size());
  for (QChar c : left)
    l.append(QString(c));
  for (QChar c : right)
    r.append(QString(c));
  return compareLines(l, r);
}

QList<DiffHunk> DiffEngine::compareLines(const QStringList& left, const QStringList& right) {
  limitHit_ = false;
  QList<DiffHunk> out;
  if (left == right)
    return out;

  const int m = static_cast<int>(left.size());
  const int n = static_cast<int>(right.size());
  std::vector<int> hl(m + 2), hr(n + 2);
  for (int i = 1; i <= m; ++i)
    hl[i] = lineHash(left[i - 1]);
  for (int j = 1; j <= n; ++j)
    hr[j] = lineHash(right[j - 1]);

  int pref = 0;
  while (pref < m && pref < n && hl[pref + 1] == hr[pref + 1])
    ++pref;
  int suff = 0;
  while (suff < m - pref && suff < n - pref && hl[m - suff] == hr[n - suff])
    ++suff;
  const int sl = m - pref - suff;
  const int sr = n - pref - suff;

  // Sorted tables of the middle parts: (serial, hash), by hash then serial.
  std::vector<LineEntry> sortedL(sl), sortedR(sr);
  for (int i = 0; i < sl; ++i)
    sortedL[i] = {i + 1, hl[pref + i + 1]};
  for (int j = 0; j < sr; ++j)
    sortedR[j] = {j + 1, hr[pref + j + 1]};
  auto byHash = [](const LineEntry& a, const LineEntry& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.serial < b.serial;
  };
  std::sort(sortedL.begin(), sortedL.end(), byHash);
  std::sort(sortedR.begin(), sortedR.end(), byHash);

  // member[1..sr]: right serials grouped by hash, the first of each group negated; -1 ends it.
  std::vector<int> member(sr + 2);
  for (int j = 0; j < sr; ++j) {
    const bool first = j == 0 || sortedR[j - 1].hash != sortedR[j].hash;
    member[j + 1] = first ? -sortedR[j].serial : sortedR[j].serial;
  }
  member[sr + 1] = -1;

  std::vector<int> cls(sl + 1, 0);
  {
    int j = 0;
    for (int i = 0; i < sl; ++i) {
      while (j < sr && sortedR[j].hash < sortedL[i].hash)
        ++j;
      while (j > 0 && sortedR[j - 1].hash == sortedL[i].hash)
        --j;  // first element of the run (a left run may revisit it)
      cls[sortedL[i].serial] = (j < sr && sortedR[j].hash == sortedL[i].hash) ? j + 1 : 0;
    }
  }
  std::vector<LineEntry>().swap(sortedL);
  std::vector<LineEntry>().swap(sortedR);

  std::vector<Candidate> clist;
  clist.push_back({0, 0, 0});
  std::vector<int> klist(std::min(sl, sr) + 2, 0);
  int k = 0;

  auto search = [&](int y) {
    if (clist[klist[k]].y < y)
      return k + 1;
    int lo = 0, hi = k + 1;
    int mid;
    while ((mid = (lo + hi) / 2) > lo) {
      const int t = clist[klist[mid]].y;
      if (t > y)
        hi = mid;
      else if (t < y)
        lo = mid;
      else
        return mid;
    }
    return mid + 1;
  };

  for (int i = 1; i <= sl && !limitHit_; ++i) {
    int j = cls[i];
    if (j == 0)
      continue;
    int y = -member[j];
    int oldl = 0;
    int oldc = klist[0];
    do {
      if (y <= clist[oldc].y)
        continue;
      const int l = search(y);
      if (l != oldl + 1)
        oldc = klist[l - 1];
      if (l <= k) {
        if (clist[klist[l]].y <= y)
          continue;
        const int tc = klist[l];
        if (clist.size() >= candidateLimit_) {
          limitHit_ = true;
          break;
        }
        clist.push_back({i, y, oldc});
        klist[l] = static_cast<int>(clist.size()) - 1;
        oldc = tc;
        oldl = l;
      } else {
        if (clist.size() >= candidateLimit_) {
          limitHit_ = true;
          break;
        }
        clist.push_back({i, y, oldc});
        klist[l] = static_cast<int>(clist.size()) - 1;
        ++k;
        break;
      }
    } while ((y = member[++j]) > 0);
  }

  std::vector<int> J(m + 2, 0);
  for (int i = 1; i <= pref; ++i)
    J[i] = i;
  for (int i = m - suff + 1; i <= m; ++i)
    J[i] = i + n - m;
  if (!limitHit_) {
    for (int c = klist[k]; clist[c].y != 0; c = clist[c].pred)
      J[clist[c].x + pref] = clist[c].y + pref;
  }
  // With the limit hit the middle stays unmatched: one change hunk between prefix and suffix.
  std::vector<Candidate>().swap(clist);

  for (int i = 1; i <= m; ++i)
    if (J[i] != 0 && left[i - 1] != right[J[i] - 1])
      J[i] = 0;

  J[0] = 0;
  J[m + 1] = n + 1;
  if (m == 0) {
    addChange(out, 1, 0, 1, n);
    return out;
  }
  int i0 = 1;
  while (i0 <= m) {
    while (i0 <= m && J[i0] == J[i0 - 1] + 1)
      ++i0;
    if (i0 > m + 1)
      break;
    const int j0 = J[i0 - 1] + 1;
    int i1 = i0 - 1;
    while (i1 < m && J[i1 + 1] == 0)
      ++i1;
    const int j1 = J[i1 + 1] - 1;
    J[i1] = j1;
    addChange(out, i0, i1, j0, j1);
    i0 = i1 + 1;
  }
  return out;
}

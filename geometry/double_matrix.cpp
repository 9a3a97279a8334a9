#include "geometry/double_matrix.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include "foundation/atomic_save.h"
#include "foundation/number_format.h"
#include "geometry/geometry_error.h"

namespace geometry {

namespace {

constexpr std::uint16_t cHeaderWord = 9554;
constexpr std::uint16_t cVersion = 257;
constexpr std::size_t cHeaderSize = 16;
const char* const cNotSquare = "Matrix Not Square.";

[[noreturn]] void ThrowZeroPivot(int k) {
  throw EMathError("Null-Wert in der Matrixdiagonalen " + std::to_string(k));
}

void PutLE(TMatrixStreamBytes& aStream, std::uint64_t aValue, int aBytes) {
  for (int i = 0; i < aBytes; ++i) aStream.push_back(static_cast<std::uint8_t>(aValue >> (8 * i)));
}

std::uint64_t GetLE(std::span<const std::uint8_t> aBytes, std::size_t aAt, int aCount) {
  std::uint64_t v = 0;
  for (int i = 0; i < aCount; ++i)
    v |= static_cast<std::uint64_t>(aBytes[aAt + static_cast<std::size_t>(i)]) << (8 * i);
  return v;
}

}  // namespace

TMatrix::TMatrix(int x, int y) {
  RecreateMatrix(x, y);
}

double TMatrix::getvalues(int x, int y) const {
  return InCols(x) && InRows(y) ? A(y, x) : 0.0;
}

void TMatrix::setvalues(int x, int y, double value) {
  if (InCols(x) && InRows(y)) A(y, x) = value;
}

void TMatrix::RecreateMatrix(int x, int y) {
  Acol = std::max(x, 0);
  Arow = std::max(y, 0);
  AItems.assign(static_cast<std::size_t>(Acol), std::vector<double>(static_cast<std::size_t>(Arow), 0.0));
}

void TMatrix::CopyFromMatrix(const TMatrix& z) {
  Acol = z.Acol;
  Arow = z.Arow;
  AItems = z.AItems;
}

void TMatrix::AddRow() {
  for (auto& column : AItems) column.push_back(0.0);
  ++Arow;
}

void TMatrix::InsertRow(int x) {
  if (!InRows(x)) return;
  for (auto& column : AItems) column.insert(column.begin() + (x - 1), 0.0);
  ++Arow;
}

void TMatrix::DeleteRow(int x) {
  DeleteRows(x, x);
}

void TMatrix::DeleteRows(int aStartDelIndex, int aEndDelIndex) {
  const int lo = std::max(std::min(aStartDelIndex, aEndDelIndex), 1);
  const int hi = std::min(std::max(aStartDelIndex, aEndDelIndex), static_cast<int>(Arow));
  if (lo > hi) return;
  for (auto& column : AItems) column.erase(column.begin() + (lo - 1), column.begin() + hi);
  Arow -= hi - lo + 1;
}

void TMatrix::AddCOl() {
  AItems.emplace_back(static_cast<std::size_t>(Arow), 0.0);
  ++Acol;
}

void TMatrix::InsertCol(int x) {
  if (x < 1 || x > Acol + 1) return;
  AItems.insert(AItems.begin() + (x - 1), std::vector<double>(static_cast<std::size_t>(Arow), 0.0));
  ++Acol;
}

void TMatrix::DeleteCol(int x) {
  DeleteCols(x, x);
}

void TMatrix::DeleteCols(int aStartDelIndex, int aEndDelIndex) {
  const int lo = std::max(std::min(aStartDelIndex, aEndDelIndex), 1);
  const int hi = std::min(std::max(aStartDelIndex, aEndDelIndex), static_cast<int>(Acol));
  if (lo > hi) return;
  AItems.erase(AItems.begin() + (lo - 1), AItems.begin() + hi);
  Acol -= hi - lo + 1;
}

void TMatrix::Exchange(int x, int y, int x2, int y2) {
  if (InCols(x) && InRows(y) && InCols(x2) && InRows(y2)) std::swap(A(y, x), A(y2, x2));
}

void TMatrix::ExchangeCols(int x1, int x2) {
  if (InCols(x1) && InCols(x2))
    std::swap(AItems[static_cast<std::size_t>(x1 - 1)], AItems[static_cast<std::size_t>(x2 - 1)]);
}

void TMatrix::ExchangeRows(int y1, int y2) {
  if (!InRows(y1) || !InRows(y2)) return;
  for (int c = 1; c <= Acol; ++c) std::swap(A(y1, c), A(y2, c));
}

void TMatrix::FillMatrixWithValue(double z) {
  for (auto& column : AItems) std::fill(column.begin(), column.end(), z);
}

void TMatrix::FillMatrix(int mode) {
  thread_local std::mt19937 generator{std::random_device{}()};
  const double count = static_cast<double>(Acol) * Arow;
  double next = mode == 3 ? count : 1.0;
  for (int r = 1; r <= Arow; ++r) {
    for (int c = 1; c <= Acol; ++c) {
      switch (mode) {
        case 0:
          A(r, c) = 0.0;
          break;
        case 1:
          A(r, c) = r == c ? 1.0 : 0.0;
          break;
        case 2:
          A(r, c) = next++;
          break;
        case 3:
          A(r, c) = next--;
          break;
        case 4:
        case 5:
          A(r, c) = std::floor(std::uniform_real_distribution<double>(0.0, count)(generator));
          break;
        default:
          return;
      }
    }
  }
}

void TMatrix::FillRow(int mode, int aRow) {
  if (mode != 0 || !InRows(aRow)) return;
  for (int c = 1; c <= Acol; ++c) A(aRow, c) = 0.0;
}

void TMatrix::TakeMatrixPart(int x, int y, int x1, int y1, std::unique_ptr<TMatrix>& A) const {
  const int cols = std::max(x1 - x + 1, 0);
  const int rows = std::max(y1 - y + 1, 0);
  if (!A) A = std::make_unique<TMatrix>(cols, rows);
  if (A->Acol != cols || A->Arow != rows) A->RecreateMatrix(cols, rows);
  TakePartsOfMatrixPart(x, y, x1, y1, 1, 1, 0, 0, *A);
}

void TMatrix::TakePartsOfMatrixPart(int x, int y, int x1, int y1, int v, int w, int /*v1*/, int /*w1*/,
                                    TMatrix& A) const {
  for (int c = x; c <= x1; ++c) {
    for (int r = y; r <= y1; ++r) A.setvalues(v + c - x, w + r - y, getvalues(c, r));
  }
}

void TMatrix::PlaceMatrixPart(const TMatrix& A, int x, int y) {
  for (int c = 1; c <= A.Acol; ++c) {
    for (int r = 1; r <= A.Arow; ++r) setvalues(x + c - 1, y + r - 1, A.A(r, c));
  }
}

void TMatrix::AddAndPlaceMatrixPart(const TMatrix& A, int x, int y) {
  for (int c = 1; c <= A.Acol; ++c) {
    for (int r = 1; r <= A.Arow; ++r)
      setvalues(x + c - 1, y + r - 1, getvalues(x + c - 1, y + r - 1) + A.A(r, c));
  }
}

void TMatrix::FillGridWithMatrix(IMatrixGrid* aGrid, int x, int y) const {
  if (aGrid == nullptr) return;
  aGrid->SetColCount(Acol + x);
  aGrid->SetRowCount(Arow + y);
  for (int c = 1; c <= Acol; ++c) {
    for (int r = 1; r <= Arow; ++r) {
      aGrid->SetCell(x + c - 1, y + r - 1,
                     foundation::FloatToStrF(A(r, c), foundation::TFloatFormat::ffFixed, 5, 8));
    }
  }
}

void TMatrix::AddMatrix(const TMatrix& m) {
  if (m.Acol != Acol || m.Arow != Arow) throw EMathError("Appliyng Matrix Not Same Size");
  for (int c = 1; c <= Acol; ++c) {
    for (int r = 1; r <= Arow; ++r) A(r, c) += m.A(r, c);
  }
}

void TMatrix::SubMatrix(const TMatrix& m) {
  if (m.Acol != Acol || m.Arow != Arow) throw EMathError("Appliyng Matrix Not Same Size");
  for (int c = 1; c <= Acol; ++c) {
    for (int r = 1; r <= Arow; ++r) A(r, c) -= m.A(r, c);
  }
}

void TMatrix::MulMatrixPerDouble(double z) {
  for (auto& column : AItems) {
    for (double& v : column) v *= z;
  }
}

void TMatrix::DivMatrixPerDouble(double z) {
  if (z == 0.0) throw EDivByZero("Evaluting Can't Complete Because Deviding By Zero");
  for (auto& column : AItems) {
    for (double& v : column) v /= z;
  }
}

void TMatrix::MulMatrix(const TMatrix& s, const TMatrix& t) {
  if (s.Acol != t.Arow) throw EMathError("Diese Matrizen können nicht multipliziert werden");
  TMatrix product(t.Acol, s.Arow);
  for (int r = 1; r <= s.Arow; ++r) {
    for (int c = 1; c <= t.Acol; ++c) {
      double sum = 0.0;
      for (int m = 1; m <= s.Acol; ++m) sum += s.A(r, m) * t.A(m, c);
      product.A(r, c) = sum;
    }
  }
  *this = std::move(product);
}

void TMatrix::CheckSquare() const {
  if (Acol != Arow) throw EMathError(cNotSquare);
}

void TMatrix::CheckSystem(const TMatrix& V1) const {
  if (Acol != Arow || V1.Arow != Arow) throw EMathError(cNotSquare);
}

void TMatrix::InvertMatrix() {
  CheckSquare();
  TMatrix work(*this);
  const int n = Arow;
  for (int k = 1; k <= n; ++k) {
    const double p = work.A(k, k);
    if (p == 0.0) ThrowZeroPivot(k);
    for (int i = 1; i <= n; ++i) {
      if (i == k || work.A(i, k) == 0.0) continue;
      work.A(i, k) = -work.A(i, k) / p;
      for (int j = 1; j <= n; ++j) {
        if (j != k && work.A(k, j) != 0.0) work.A(i, j) += work.A(i, k) * work.A(k, j);
      }
    }
    work.A(k, k) = 1.0 / p;
    for (int j = 1; j <= n; ++j) {
      if (j != k && work.A(k, j) != 0.0) work.A(k, j) /= p;
    }
  }
  *this = std::move(work);
}

void TMatrix::InvertMatrix_LongWay() {
  CheckSquare();
  const int n = Arow;
  TMatrix work(*this);
  for (int k = 1; k <= n; ++k) {
    work.AddCOl();
    work.A(k, n + k) = 1.0;
  }
  for (int k = 1; k <= n; ++k) {
    int r = k;
    for (int i = k + 1; i <= n; ++i) {
      if (std::fabs(work.A(i, k)) > std::fabs(work.A(r, k))) r = i;
    }
    if (work.A(r, k) == 0.0) ThrowZeroPivot(k);
    if (r != k) {
      for (int c = k; c <= 2 * n; ++c) std::swap(work.A(k, c), work.A(r, c));
    }
    const double scale = 1.0 / work.A(k, k);
    for (int c = k + 1; c <= 2 * n; ++c) work.A(k, c) *= scale;
    for (int i = k + 1; i <= n; ++i) {
      for (int c = k + 1; c <= 2 * n; ++c) work.A(i, c) -= work.A(k, c) * work.A(i, k);
    }
  }
  for (int c = n + 1; c <= 2 * n; ++c) {
    for (int i = n - 1; i >= 1; --i) {
      for (int m = i + 1; m <= n; ++m) work.A(i, c) -= work.A(m, c) * work.A(i, m);
    }
  }
  work.DeleteCols(1, n);
  *this = std::move(work);
}

void TMatrix::Eliminate(bool aPivot, TMatrix& aPermutation) {
  const int n = Arow;
  for (int k = 1; k < n; ++k) {
    if (aPivot) {
      int r = k;
      for (int i = k + 1; i <= n; ++i) {
        if (std::fabs(A(i, k)) > std::fabs(A(r, k))) r = i;
      }
      if (r != k) {
        ExchangeRows(k, r);
        aPermutation.ExchangeRows(k, r);
      }
    }
    // Without pivoting, a zero pivot would otherwise fill the factors with inf and NaN.
    if (A(k, k) == 0.0) ThrowZeroPivot(k);
    for (int j = k + 1; j <= n; ++j) {
      const double f = A(j, k) / A(k, k);
      A(j, k) = f;
      for (int c = k + 1; c <= n; ++c) A(j, c) -= f * A(k, c);
    }
  }
  if (n > 0 && A(n, n) == 0.0) ThrowZeroPivot(n);
}

void TMatrix::Substitute(const TMatrix& b, TMatrix& aLoesV) const {
  const int n = Arow;
  std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) {
    double v = b.getvalues(1, i);
    for (int c = 1; c < i; ++c) v -= y[static_cast<std::size_t>(c)] * A(i, c);
    y[static_cast<std::size_t>(i)] = v;
  }
  aLoesV.RecreateMatrix(1, n);
  for (int i = n; i >= 1; --i) {
    double v = y[static_cast<std::size_t>(i)];
    for (int c = i + 1; c <= n; ++c) v -= aLoesV.A(c, 1) * A(i, c);
    aLoesV.A(i, 1) = v / A(i, i);
  }
}

void TMatrix::DreieckSolve(const TMatrix& V1, TMatrix& aLoesV) {
  CheckSystem(V1);
  TMatrix unused(0, 0);
  Eliminate(false, unused);
  const TMatrix b(V1);
  Substitute(b, aLoesV);
}

void TMatrix::DreieckSolve_WithPivot(const TMatrix& V1, TMatrix& aLoesV) {
  CheckSystem(V1);
  TMatrix p(Arow, Arow);
  p.FillMatrix(1);
  Eliminate(true, p);
  TMatrix b(0, 0);
  b.MulMatrix(p, V1);
  Substitute(b, aLoesV);
}

void TMatrix::Decompose(bool aSkipZeroProducts) {
  const int n = Arow;
  // Marks of the off-diagonal factor values that take part in the sums (all when not skipping).
  std::vector<std::vector<bool>> nonZero(
      static_cast<std::size_t>(n) + 1,
      std::vector<bool>(static_cast<std::size_t>(n) + 1, !aSkipZeroProducts));
  const auto counts = [&](int r, int c) {
    return nonZero[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  };
  for (int i = 1; i <= n; ++i) {
    double s = 0.0;
    for (int j = 1; j < i; ++j) {
      if (counts(i, j)) s += A(i, j) * A(i, j);
    }
    const double d = A(i, i) - s;
    if (!(d >= 1e-8)) throw EMathError("Die Matrix ist singulär und kann nicht zerlegt werden");
    A(i, i) = std::sqrt(d);
    for (int r = i + 1; r <= n; ++r) {
      double v = A(r, i);
      for (int j = 1; j < i; ++j) {
        if (counts(r, j) && counts(i, j)) v -= A(r, j) * A(i, j);
      }
      A(r, i) = v / A(i, i);
      A(i, r) = A(r, i);
      if (aSkipZeroProducts)
        nonZero[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)] = std::fabs(A(r, i)) > 1e-12;
    }
  }
}

void TMatrix::CholeskySolve(const TMatrix* V1, TMatrix& aLoesV) {
  if (V1 != nullptr) CheckSystem(*V1);
  CheckSquare();
  Decompose(false);
  CholeskyExecution(V1, aLoesV);
}

void TMatrix::CholeskyPreparation() {
  CheckSquare();
  Decompose(true);
}

void TMatrix::CholeskyExecution(const TMatrix* V1, TMatrix& aLoesV) const {
  if (V1 == nullptr) return;
  const int n = std::min(Acol, Arow);
  for (int i = 1; i <= n; ++i) {
    if (A(i, i) == 0.0) ThrowZeroPivot(i);
  }
  std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) {
    double v = V1->getvalues(1, i);
    for (int j = 1; j < i; ++j) v -= y[static_cast<std::size_t>(j)] * A(i, j);
    y[static_cast<std::size_t>(i)] = v / A(i, i);
  }
  aLoesV.RecreateMatrix(1, n);
  for (int i = n; i >= 1; --i) {
    double v = y[static_cast<std::size_t>(i)];
    for (int j = i + 1; j <= n; ++j) v -= aLoesV.A(j, 1) * A(i, j);
    aLoesV.A(i, 1) = v / A(i, i);
  }
}

long double TMatrix::GetDeterminante() {
  CheckSquare();
  TMatrix m(*this);
  const int n = Arow;
  ReverseBit = false;
  for (int k = 1; k < n; ++k) {
    if (m.A(k, k) == 0.0) {
      int j = k + 1;
      while (j <= n && m.A(j, k) == 0.0) ++j;
      // A column that is zero from the diagonal down makes the determinant 0; exchanging it with
      // the next column would divide by a zero pivot and give NaN.
      if (j > n) return 0.0L;
      m.ExchangeRows(k, j);
      ReverseBit = !ReverseBit;
    }
    for (int j = k + 1; j <= n; ++j) {
      const double f = -m.A(j, k) / m.A(k, k);
      for (int c = k; c <= n; ++c) m.A(j, c) = m.A(k, c) * f + m.A(j, c);
    }
  }
  long double result = 1.0L;
  for (int k = 1; k <= n; ++k) result *= m.A(k, k);
  return ReverseBit ? -result : result;
}

long double TMatrix::GetDeterminate_2() const {
  CheckSquare();
  constexpr double cTiny = 1e-15;
  TMatrix m(*this);
  const int n = Arow;
  long double result = 1.0L;
  for (int k = 1; k < n; ++k) {
    int best = k;
    double bestScore = -1.0;
    for (int j = k; j <= n; ++j) {
      double sum = 0.0;
      for (int i = k; i <= n; ++i) sum += std::fabs(m.A(i, j));
      const double score = sum == 0.0 ? 0.0 : std::fabs(m.A(k, j)) / sum;
      if (score > bestScore + cTiny) {
        best = j;
        bestScore = score;
      }
    }
    if (!(std::fabs(bestScore) > cTiny)) return 0.0L;
    if (best != k) {
      m.ExchangeCols(k, best);
      result = -result;
    }
    if (!(std::fabs(m.A(k, k)) > cTiny)) return 0.0L;
    for (int j = k + 1; j <= n; ++j) {
      m.A(k, j) /= m.A(k, k);
      for (int i = k + 1; i <= n; ++i) m.A(i, j) -= m.A(i, k) * m.A(k, j);
    }
    result *= m.A(k, k);
  }
  return n > 0 ? result * m.A(n, n) : result;
}

void TMatrix::SaveToStream(TMatrixStreamBytes& aStream) const {
  aStream.insert(aStream.end(), {3, 'M', 'M', 'E'});
  PutLE(aStream, cHeaderWord, 2);
  PutLE(aStream, cVersion, 2);
  PutLE(aStream, static_cast<std::uint32_t>(Acol), 4);
  PutLE(aStream, static_cast<std::uint32_t>(Arow), 4);
  for (int r = 1; r <= Arow; ++r) {
    for (int c = 1; c <= Acol; ++c) PutLE(aStream, std::bit_cast<std::uint64_t>(A(r, c)), 8);
  }
}

void TMatrix::LoadFromStream(std::span<const std::uint8_t> aStream, std::size_t& aPosition) {
  const std::size_t left = aPosition <= aStream.size() ? aStream.size() - aPosition : 0;
  if (left < cHeaderSize) throw EMatrixStreamError("Matrix stream ends before its header");
  const auto bytes = aStream.subspan(aPosition);
  if (bytes[0] != 3 || bytes[1] != 'M' || bytes[2] != 'M' || bytes[3] != 'E') {
    throw EMatrixStreamError("Wrong signature of matrix");
  }
  if (GetLE(bytes, 4, 2) != cHeaderWord) throw EMatrixStreamError("Wrong header of matrix");
  if (GetLE(bytes, 6, 2) != cVersion) throw EMatrixStreamError("Version of file not supported");
  const auto cols = static_cast<std::int32_t>(GetLE(bytes, 8, 4));
  const auto rows = static_cast<std::int32_t>(GetLE(bytes, 12, 4));
  if (cols < 0 || rows < 0) throw EMatrixStreamError("Wrong size of matrix");
  // Counted in 64 bits: two int32 counts cannot overflow their product there.
  const std::uint64_t valueBytes = 8ULL * static_cast<std::uint64_t>(cols) * static_cast<std::uint64_t>(rows);
  if (valueBytes > left - cHeaderSize) throw EMatrixStreamError("Matrix stream ends before its values");
  TMatrix loaded(cols, rows);
  std::size_t at = cHeaderSize;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c, at += 8) loaded.A(r, c) = std::bit_cast<double>(GetLE(bytes, at, 8));
  }
  *this = std::move(loaded);
  aPosition += at;
}

void TMatrix::SaveToFile(const std::filesystem::path& aName) const {
  TMatrixStreamBytes bytes;
  SaveToStream(bytes);
  foundation::AtomicSaveFile(aName,
                             std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TMatrix::LoadFromFile(const std::filesystem::path& aName) {
  std::ifstream file(aName, std::ios::binary);
  if (!file) throw EMatrixStreamError("Cannot open file \"" + aName.string() + "\"");
  const TMatrixStreamBytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::size_t position = 0;
  LoadFromStream(bytes, position);
}

}  // namespace geometry

// TMatrix: the geometry kernel's resizable dense matrix of doubles, addressed by 1-based column and
// row (column first), with row and column editing, block copies, element-wise arithmetic, a product,
// two inversions, three linear-system solvers, two determinants and the binary "MME" stream form.
// The spline routines use it to solve their fitting systems. Values carry whatever unit the caller
// gives them. Out-of-range positions in element access, editing and block placement are ignored
// (reads give 0). Shape errors and singular systems throw EMathError, division of the matrix by 0
// EDivByZero, a damaged stream EMatrixStreamError (geometry/geometry_error.h); a solver or an
// inversion that throws for a singular matrix leaves no inf/NaN behind in its result. A matrix
// belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace geometry {

// The string grid FillGridWithMatrix writes to; columns and rows count from 0.
class IMatrixGrid {
 public:
  virtual ~IMatrixGrid() = default;
  virtual void SetColCount(int aValue) = 0;
  virtual void SetRowCount(int aValue) = 0;
  virtual void SetCell(int aCol, int aRow, const std::string& aText) = 0;
};

// The bytes of an "MME" stream; SaveToStream appends to them.
using TMatrixStreamBytes = std::vector<std::uint8_t>;

class TMatrix {
 public:
  // x columns, y rows, all 0; a negative size counts as 0.
  TMatrix(int x, int y);

  int ColCount() const { return Acol; }
  int RowCount() const { return Arow; }

  // Element at column x, row y; 0 outside the matrix.
  double getvalues(int x, int y) const;
  // Ignored outside the matrix.
  void setvalues(int x, int y, double value);

  void RecreateMatrix(int x, int y);
  void CopyFromMatrix(const TMatrix& z);

  void AddRow();
  // Row position 1 .. RowCount; other positions change nothing.
  void InsertRow(int x);
  void DeleteRow(int x);
  // Bounds in either order; rows smaller .. min(larger, RowCount) go.
  void DeleteRows(int aStartDelIndex, int aEndDelIndex);
  void AddCOl();
  // Column position 1 .. ColCount + 1 (the last appends); other positions change nothing.
  void InsertCol(int x);
  void DeleteCol(int x);
  void DeleteCols(int aStartDelIndex, int aEndDelIndex);
  // Positions outside the matrix change nothing.
  void Exchange(int x, int y, int x2, int y2);
  void ExchangeCols(int x1, int x2);
  void ExchangeRows(int y1, int y2);

  void FillMatrixWithValue(double z);
  // 0 zeros, 1 identity, 2 counts up row by row from 1, 3 counts down to 1, 4 and 5 random whole
  // numbers 0 .. cols * rows - 1; other modes do nothing.
  void FillMatrix(int mode);
  // Mode 0 zeros the row; other modes and rows do nothing.
  void FillRow(int mode, int aRow);

  // Copies columns x .. x1, rows y .. y1 into A, created when null and resized to the block.
  void TakeMatrixPart(int x, int y, int x1, int y1, std::unique_ptr<TMatrix>& A) const;
  // Copies the same block into A with its top-left element at column v, row w; A keeps its size
  // and what falls outside it is left out (v1 and w1 take no part).
  void TakePartsOfMatrixPart(int x, int y, int x1, int y1, int v, int w, int v1, int w1, TMatrix& A) const;
  // A's top-left element goes to column x, row y; what falls beyond this matrix is left out.
  void PlaceMatrixPart(const TMatrix& A, int x, int y);
  void AddAndPlaceMatrixPart(const TMatrix& A, int x, int y);
  // aGrid size ColCount + x by RowCount + y, every element fixed-point (5 significant digits,
  // 8 decimals) in cell (x + column - 1, y + row - 1); nothing when aGrid is null.
  void FillGridWithMatrix(IMatrixGrid* aGrid, int x, int y) const;

  void AddMatrix(const TMatrix& m);
  void SubMatrix(const TMatrix& m);
  void MulMatrixPerDouble(double z);
  void DivMatrixPerDouble(double z);
  // Self := s x t; s or t may be this matrix.
  void MulMatrix(const TMatrix& s, const TMatrix& t);

  // In-place inverses. A zero pivot throws EMathError "Null-Wert in der Matrixdiagonalen k" and
  // leaves the matrix as it was.
  void InvertMatrix();
  void InvertMatrix_LongWay();

  // Solve Self x = V1 in place (Self becomes its LU factors); aLoesV receives x as one column.
  // A zero pivot throws EMathError "Null-Wert in der Matrixdiagonalen k".
  void DreieckSolve(const TMatrix& V1, TMatrix& aLoesV);
  void DreieckSolve_WithPivot(const TMatrix& V1, TMatrix& aLoesV);
  // Cholesky decomposition of a symmetric positive definite matrix (only its lower half is read),
  // then the solution when V1 is given. A pivot below 1e-8 (or NaN) throws EMathError.
  void CholeskySolve(const TMatrix* V1, TMatrix& aLoesV);
  void CholeskyPreparation();
  // Solves with a matrix CholeskyPreparation already decomposed; nothing when V1 is null.
  void CholeskyExecution(const TMatrix* V1, TMatrix& aLoesV) const;

  // Determinants of a square matrix (non-square throws EMathError); the matrix is not changed.
  long double GetDeterminante();
  long double GetDeterminate_2() const;

  // The 16-byte header and the values row by row, little-endian, appended to aStream.
  void SaveToStream(TMatrixStreamBytes& aStream) const;
  // Reads one matrix from aStream at aPosition and advances aPosition past it. A wrong
  // signature, header word or version, a negative size or a stream ending before the header or
  // the values throw EMatrixStreamError; the matrix and aPosition then stay as they were.
  void LoadFromStream(std::span<const std::uint8_t> aStream, std::size_t& aPosition);
  // Through foundation::AtomicSaveFile; file errors pass to the caller.
  void SaveToFile(const std::filesystem::path& aName) const;
  // A file that cannot be read throws EMatrixStreamError.
  void LoadFromFile(const std::filesystem::path& aName);

 private:
  // Row i, column j, unchecked (1-based).
  double& A(int i, int j) { return AItems[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)]; }
  double A(int i, int j) const {
    return AItems[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)];
  }
  bool InCols(int x) const { return x >= 1 && x <= Acol; }
  bool InRows(int y) const { return y >= 1 && y <= Arow; }
  void CheckSquare() const;
  void CheckSystem(const TMatrix& V1) const;
  void Eliminate(bool aPivot, TMatrix& aPermutation);
  void Substitute(const TMatrix& b, TMatrix& aLoesV) const;
  void Decompose(bool aSkipZeroProducts);

  std::int32_t Acol = 0;
  std::int32_t Arow = 0;
  std::vector<std::vector<double>> AItems;  // [column][row], from 0
  bool ReverseBit = false;
};

}  // namespace geometry

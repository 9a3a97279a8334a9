// A paint device that keeps what is drawn on it as numbers (texts with their baseline origins, lines,
// polylines, filled paths), so tests check positions and extents without comparing pixels.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextItem>
#include <vector>

namespace equations::test {

struct TRecordedText {
  QPointF Origin;
  QString Text;
  int PixelSize;
};

// QPainter gets the engine from paintEngine(), and each draw call it makes there appends to one of
// the vectors, so entries of one kind stay in painting order.
class TPaintRecorder : public QPaintDevice {
 public:
  std::vector<TRecordedText> Texts;
  std::vector<QLineF> Lines;
  std::vector<QPolygonF> Polylines;
  std::vector<QRectF> Paths;  // bounding rectangles of the filled paths and polygons

  QPaintEngine* paintEngine() const override { return &FEngine; }

 protected:
  // A fixed device: nothing is clipped to its 4000 pixels, so painting beyond them is still
  // recorded.
  int metric(PaintDeviceMetric aMetric) const override {
    switch (aMetric) {
      case PdmWidth:
      case PdmHeight:
        return 4000;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // Qt expects this ratio as a fixed-point number: 1.0 × 65536 = 65536.
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 1000;
    }
  }

 private:
  class TEngine : public QPaintEngine {
   public:
    // Claiming all features keeps QPainter from emulating them, which would break calls up into
    // other primitives.
    explicit TEngine(TPaintRecorder& aOwner) : QPaintEngine(AllFeatures), FOwner(aOwner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // State is dropped, so a painter's translation or scale doesn't show in the recorded
    // coordinates.
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return User; }
    void drawTextItem(const QPointF& aOrigin, const QTextItem& aItem) override {
      // pixelSize() is -1 for a font set in points.
      FOwner.Texts.push_back({aOrigin, aItem.text(), aItem.font().pixelSize()});
    }
    void drawLines(const QLineF* aLines, int aCount) override {
      FOwner.Lines.insert(FOwner.Lines.end(), aLines, aLines + aCount);
    }
    void drawPolygon(const QPointF* aPoints, int aCount, PolygonDrawMode aMode) override {
      QPolygonF polygon(QList<QPointF>(aPoints, aPoints + aCount));
      // An open polyline keeps its points in order, so its last point can be read back; other
      // modes leave only their extent, without pen width.
      if (aMode == PolylineMode) {
        FOwner.Polylines.push_back(polygon);
      } else {
        FOwner.Paths.push_back(polygon.boundingRect());
      }
    }
    void drawPath(const QPainterPath& aPath) override { FOwner.Paths.push_back(aPath.boundingRect()); }

   private:
    TPaintRecorder& FOwner;
  };
  // Mutable because the const paintEngine() must hand out a non-const pointer.
  mutable TEngine FEngine{*this};
};

}  // namespace equations::test

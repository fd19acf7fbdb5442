// The plot: the page's one canvas, the raster shown 1:1.
export function makePlot(canvas) {
  const context = canvas.getContext("2d", { alpha: false });
  context.fillStyle = "#fff";
  context.fillRect(0, 0, canvas.width, canvas.height);
  return {
    // rgba lies in the core's memory and is read there, not copied out first: a plot at no
    // delay changes up to the whole canvas, 2 MB, every frame, and the copies were garbage that
    // the tab's memory grew with.
    put(rgba, x, y, width, height) {
      const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
      context.putImageData(new ImageData(pixels, width, height), x, y);
    },
  };
}

/*
 * Builds solid-colour ARGB32 test images and writes them as PNG files, creating the target folder
 * first; a failed save fails the calling test with the path shown.
 */
#pragma once
// Plain pictures for the renderer's tests: solid colours and PNG files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

inline const QRgb kRed = qRgb(255, 0, 0);
inline const QRgb kGreen = qRgb(0, 255, 0);
inline const QRgb kBlue = qRgb(0, 0, 255);
inline const QRgb kWhite = qRgb(255, 255, 255);

inline QImage Solid(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

inline void SavePng(const QString& path, const QImage& img) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  ASSERT_TRUE(img.save(path, "PNG")) << path.toStdString();
}

-- The two drawback quantities a cancellation line keeps.
ALTER TABLE DCN ADD COLUMN QETI {DECIMAL(18,2)};
ALTER TABLE DCN ADD COLUMN QIIM {DECIMAL(18,2)};

-- The declaration's adjustments to include and to deduct, which the tariff calculation spreads
-- over the items as shares of the FOB total.
ALTER TABLE TPR ADD COLUMN MTPRAJUINC {DECIMAL(18,2)};
ALTER TABLE TPR ADD COLUMN MTPRAJUDED {DECIMAL(18,2)};
